// Interface content: authored calls read from JSON (and refused when wrong),
// written back, copied with templates; sprite assets read from picture files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/sprite.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

/// Resolves paths in the running world, as a scene loader would.
class WorldContext : public ReadContext {
public:
    // The pointer is a member of ReadContext, so it is assigned in the body; a derived class
    // cannot name it in its initialiser list. The world is borrowed and must outlive the context.
    explicit WorldContext(World& w) { world = &w; }
    Object* resolveObject(std::string_view path) override { return world->find(path, true); }
};

// Buttons are filled through the component registry, so these tests cover the registered fields
// and their readers, not just the structs.
class ContentTest : public UiFixture {
protected:
    /// Reads `json` into the fields of a fresh button, or returns the error.
    std::string readButton(Button& b, const char* json) {
        WorldContext ctx(world);
        try {
            registry.find("Button")->readFields(&b, Json::parse(json), ctx);
        } catch (const ContentError& e) {
            // The place in the JSON is kept apart from the message, and joining them lets a test
            // check both at once, as in "/onClick: expected a list".
            return e.path + ": " + e.what();
        }
        return "";
    }
};

TEST_F(ContentTest, CallsAreReadWithTypeMethodAndArgument) {
    Button& b = button(*canvasObject, "Hats");
    // A target is an object path, with a component type after a colon if wanted. Arguments may be
    // text, number or boolean here, but they are stored as text and converted when the call is
    // made.
    ASSERT_EQ(readButton(b, R"({"interactable": false, "onClick": [
        {"target": "Shop:Shop", "method": "listSkin", "arg": "hat"},
        {"target": "Shop", "method": "SetSpeed", "arg": 2.5},
        {"target": "Canvas", "method": "SetActive", "arg": false}]})"),
              "");
    EXPECT_FALSE(b.interactable);
    ASSERT_EQ(b.onClick.calls.size(), 3u);
    EXPECT_EQ(b.onClick.calls[0].typeName, "Shop");
    EXPECT_EQ(b.onClick.calls[1].typeName, "");
    EXPECT_EQ(b.onClick.calls[1].arg, "2.5");
    EXPECT_EQ(b.onClick.calls[2].arg, "false");
    // With no type given, the component type is worked out from the method name.
    EXPECT_EQ(b.onClick.calls[1].resolvedTypeName(), "Shop");

    // Writing joins path and type again, so what was read can be read back.
    Json written = registry.find("Button")->field("onClick")->write(&b);
    EXPECT_EQ(written[0], Json::parse(R"({"target": "Shop:Shop", "method": "listSkin",
                                          "arg": "hat"})"));

    b.interactable = true;
    b.onClick.invoke();
    // Calls run in list order, and the stored "2.5" reaches the handler as a number. SetActive is
    // missing from this list because it acts on the canvas object, not on the shop.
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"listSkin(hat)", "SetSpeed(2.500000)"}));
    EXPECT_FALSE(canvasObject->activeSelf());
}

TEST_F(ContentTest, AnImageKindIsSetInTheSameEntryAsTheComponentType) {
    // Scene entries reserve "type" for the component type, so the image's own
    // kind has a name of its own.
    Image& image = world.createObject("Picture").addComponent<Image>();
    WorldContext ctx(world);
    // The last argument names the keys that belong to the scene entry. They are passed over here,
    // so "type" neither sets the image's kind nor counts as an unknown key.
    registry.find("Image")->readFields(
        &image, Json::parse(R"({"type": "Image", "imageType": "Filled", "fillAmount": 0.25})"), ctx,
        {"type", "enabled"});
    EXPECT_EQ(image.type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
}

TEST_F(ContentTest, BadCallsAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The number in each place is the call's index in the list. A missing target is reported at
    // the call itself, as there is no key to point at, and a wrong component type is reported
    // under the method, since the object was found.
    const Case cases[] = {
        {R"({"onClick": [{"target": "Nowhere", "method": "LoadScene"}]})",
         "/onClick/0/target: no object at 'Nowhere'"},
        {R"({"onClick": [{"target": "Shop:Shops", "method": "LoadScene"}]})",
         "/onClick/0/method: unknown component type 'Shops'"},
        {R"({"onClick": [{"target": "Shop:Shop", "method": "Load"}]})",
         "/onClick/0/method: 'Shop' has no handler 'Load'"},
        {R"({"onClick": [{"target": "Shop", "method": "Nothing"}]})",
         "/onClick/0/method: no component type has a handler 'Nothing'"},
        {R"({"onClick": [{"method": "LoadScene"}]})", "/onClick/0: a call needs a \"target\""},
        {R"({"onClick": [{"target": "Shop", "method": "LoadScene", "arg": [1]}]})",
         "/onClick/0/arg: expected a text, a number or true/false"},
        {R"({"onClick": [{"target": "Shop", "method": "LoadScene", "args": "x"}]})",
         "/onClick/0/args: unknown key 'args' in a call"},
        {R"({"onClick": {"target": "Shop", "method": "LoadScene"}})", "/onClick: expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh button per case, so the empty list checked below cannot owe anything to an
        // earlier case: a refused call must not be left half read.
        Button& b = button(*canvasObject, "B");
        EXPECT_EQ(readButton(b, c.json), c.error);
        EXPECT_TRUE(b.onClick.calls.empty());
    }
}

TEST_F(ContentTest, CopiesOfATemplateCallTheirOwnComponents) {
    // A shop card template whose buy button calls the card's own Shop.
    auto card = world.createDetached("Card");
    // This reference is used again after the card is moved into the world, which works because the
    // move hands over ownership and leaves the object where it is.
    auto& cardShop = card->addComponent<Shop>();
    card->addComponent<UiRect>();
    Object& buy = card->addChild(world.createDetached("Buy"));
    buy.addComponent<UiRect>().sizeDelta = {50, 50};
    buy.addComponent<Image>();
    auto& buyButton = buy.addComponent<Button>();
    PersistentCall c;
    // The target points inside the template. On copying it must be turned to the matching object
    // in the copy, or every card would call the template's shop.
    c.target = &cardShop.object();
    c.typeName = "Shop";
    c.method = "LoadScene";
    buyButton.onClick.calls = {c};
    int listenerCalls = 0;
    buyButton.onClick.addListener([&] { ++listenerCalls; });
    Object& tpl = world.keepTemplate(std::move(card));

    Object& copy = world.instantiate(tpl, &canvasObject->transform());
    Object& copyBuy = copy.transform().find("Buy")->object();
    UiResult r = ui->tapObject(copyBuy);
    ASSERT_TRUE(r.ok) << r.error;
    // The call carries no argument, so the record shows empty brackets. The template's own list,
    // checked next, must stay empty.
    EXPECT_EQ(copy.getComponent<Shop>()->calls, std::vector<std::string>{"LoadScene()"});
    EXPECT_TRUE(cardShop.calls.empty());
    EXPECT_EQ(listenerCalls, 0);  // code listeners stay with the original
}

// Needs no world: an asset store is pointed at a directory of its own under the build directory.
class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        root = std::filesystem::path(SL_BINARY_DIR) / "sprite_test_assets";
        // Removed before as well as after, since a run that was cut short may have left files
        // behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sprites" / "icons");
        store.setRoot(root);
    }
    ~SpriteTest() override { std::filesystem::remove_all(root); }

    void writeFile(const std::string& name, const std::string& bytes) {
        // The stream does not create directories, so the name may only use those made in the
        // constructor. Binary mode keeps line-end bytes unchanged, and the temporary closes at the
        // end of the statement, so the file is complete before it is read.
        std::ofstream(root / "sprites" / name, std::ios::binary) << bytes;
    }
    // Builds only the start of a PNG, with no pixel data, which is enough for reading the size.
    static std::string pngHeader(uint32_t w, uint32_t h) {
        std::string s = "\x89PNG\r\n\x1a\n";
        // The length is given because the zero bytes would otherwise end the string early.
        s += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (uint32_t v : {w, h}) {
            // PNG stores numbers with the highest byte first, so 128 becomes 0, 0, 0, 128.
            for (int shift = 24; shift >= 0; shift -= 8)
                s += static_cast<char>((v >> shift) & 0xff);
        }
        return s + std::string("\x08\x06\0\0\0", 5);
    }

    std::filesystem::path root;
    AssetStore store;
};

TEST_F(SpriteTest, SpritesReadTheirSizeAndRefuseBadNamesAndFiles) {
    writeFile("icons/hat1.png", pngHeader(128, 64));
    writeFile("broken.png", "not a picture at all, really");
    registerUiAssets(store);

    std::string error;
    // The name is the path below "sprites" without its extension.
    auto hat = store.get<Sprite>("icons/hat1", &error);
    ASSERT_TRUE(hat) << error;
    EXPECT_EQ(hat->name, "icons/hat1");
    EXPECT_EQ(hat->width, 128);
    EXPECT_EQ(hat->height, 64);
    EXPECT_EQ(store.get<Sprite>("icons/hat1"), hat);  // loaded once

    // The path with ".." leads to the picture loaded above, so it is the name that gets it
    // refused, not a missing file.
    const std::pair<const char*, const char*> bad[] = {
        {"missing", "no sprite 'missing'"},
        {"broken", "is not a PNG picture"},
        {"../sprites/icons/hat1", "bad sprite name"},
        {"/etc/passwd", "bad sprite name"},
        {"", "bad sprite name"},
    };
    for (auto [name, message] : bad) {
        SCOPED_TRACE(name);
        // Cleared so that the message of the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(store.get<Sprite>(name, &error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sl::test
