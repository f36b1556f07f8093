// The shader programs of the drawing layer and their uniform locations: lit
// (or unlit) instanced meshes, blob shadows, and the interface (pictures and
// distance-field text). Written in what GLSL 3.30 core and GLSL ES 3.00
// share; the target's preamble (gl.h) goes first.
#include "engine/backend/gl_programs.h"

#include "engine/backend/gl.h"

namespace sl {

namespace {

// Per instance: the model matrix, its normal matrix and the draw colour.
const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform float uLift;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    world.y += uLift;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = aColor * iColor;
    gl_Position = uViewProj * world;
})";

// A warm key light and a sky/ground fill: flat colours read clearly from
// above, sides darken gently, nothing goes black.
const char* kMeshFs = R"(in vec3 vNormal;
in vec4 vColor;
uniform float uUnlit;
uniform vec3 uLight;
out vec4 frag;
void main() {
    vec4 base = vColor;
    vec3 n = normalize(vNormal);
    float key = max(dot(n, uLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 fill = mix(vec3(0.36, 0.35, 0.40), vec3(0.50, 0.53, 0.60), sky);
    vec3 light = fill + vec3(0.50, 0.47, 0.42) * key;
    vec3 rgb = mix(base.rgb * light, base.rgb, uUnlit);
    frag = vec4(rgb, base.a);
})";

// The quad's corners run from -1 to 1. vLocal keeps the unscaled corner, so the fragment shader
// measures distance in radii. The 0.012 lifts the disc off the ground plane, which would otherwise
// tie with it in the depth test. With centre (3, 0, 5) and radius 0.5, corner (1, -1) lands at
// (3.5, 0.012, 4.5).
const char* kShadowVs = R"(layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProj;
uniform vec4 uDisc;  // centre x, ground y, centre z, radius
out vec2 vLocal;
void main() {
    vLocal = aCorner;
    vec3 world = vec3(uDisc.x + aCorner.x * uDisc.w, uDisc.y + 0.012, uDisc.z + aCorner.y * uDisc.w);
    gl_Position = uViewProj * vec4(world, 1.0);
})";

// Full strength up to a quarter of the radius, then a smooth fade to nothing at the rim. At d =
// 0.625 the smoothstep gives 0.5, so half of uStrength is left. The quad's corners lie at about
// 1.41 and come out fully transparent, which makes the square look round.
const char* kShadowFs = R"(in vec2 vLocal;
uniform float uStrength;
out vec4 frag;
void main() {
    float d = length(vLocal);
    float a = uStrength * (1.0 - smoothstep(0.25, 1.0, d));
    frag = vec4(0.05, 0.05, 0.1, a);
})";

// Maps pixels from 0..uScreen to clip space -1..1 without flipping y, so y = 0 is the bottom row.
// On a screen 1920 wide, x = 480 becomes -0.5.
const char* kUiVs = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// In text mode a stored distance of 0.5 is the glyph's edge. fwidth tells how much the distance
// changes over one pixel, so the edge blends over about 1.4 pixels at whatever scale the text is
// drawn. The floor of 1e-3 keeps the two smoothstep edges apart where the distance is flat, since
// equal edges are undefined.
const char* kUiFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 picture, 1 distance-field text, 2 plain colour
out vec4 frag;
void main() {
    if (uMode == 2) {
        frag = vColor;
    } else if (uMode == 1) {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d) * 0.7, 1e-3);
        frag = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        frag = vColor * texture(uTex, vUv);
    }
})";

// Returns 0 and fills error on failure; otherwise the caller owns the shader.
GLuint compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    // GLSL wants the version line before everything else, so the preamble is the first of the two
    // strings. Null lengths mean that both are zero-terminated.
    const char* parts[] = {kGlslPreamble, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Longer logs are cut to fit. The zero fill keeps the text terminated even if the driver
        // writes nothing.
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string("shader: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 with the message of the first step that failed. No path leaves a shader behind for the
// caller to free.
GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; it goes when the program does, so this is fine
    // before the link status is read.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        error = std::string("program: ") + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// On an early return the destructor frees the programs linked so far. Those not reached are still
// 0, which glDeleteProgram ignores.
std::unique_ptr<GlPrograms> GlPrograms::create(std::string& error) {
    auto p = std::unique_ptr<GlPrograms>(new GlPrograms());
    p->mesh = link(kMeshVs, kMeshFs, error);
    if (!p->mesh)
        return nullptr;
    p->shadow = link(kShadowVs, kShadowFs, error);
    if (!p->shadow)
        return nullptr;
    p->ui = link(kUiVs, kUiFs, error);
    if (!p->ui)
        return nullptr;
    // A location belongs to its own program and is set through it while that program is in use. A
    // uniform the compiler removed gives -1, which the glUniform calls ignore.
    p->mViewProj = glGetUniformLocation(p->mesh, "uViewProj");
    p->mLift = glGetUniformLocation(p->mesh, "uLift");
    p->mUnlit = glGetUniformLocation(p->mesh, "uUnlit");
    p->mLight = glGetUniformLocation(p->mesh, "uLight");
    p->sViewProj = glGetUniformLocation(p->shadow, "uViewProj");
    p->sDisc = glGetUniformLocation(p->shadow, "uDisc");
    p->sStrength = glGetUniformLocation(p->shadow, "uStrength");
    p->uScreen = glGetUniformLocation(p->ui, "uScreen");
    p->uTex = glGetUniformLocation(p->ui, "uTex");
    p->uMode = glGetUniformLocation(p->ui, "uMode");
    return p;
}

// Needs the context that made the programs to be current.
GlPrograms::~GlPrograms() {
    glDeleteProgram(mesh);
    glDeleteProgram(shadow);
    glDeleteProgram(ui);
}

}  // namespace sl
