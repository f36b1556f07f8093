// Text forms of impression records.
#include "engine/ads/ads_types.h"

#include <nlohmann/json.hpp>

namespace sl {

std::string ImpressionData::toString() const {
    // std::to_string prints six decimals, so a revenue of 0.012 reads "0.012000".
    return "adUnit: " + adUnit + ", placement: " + placement + ", network: " + adNetwork +
           ", country: " + country + ", revenue: " + std::to_string(revenue);
}

std::string ImpressionData::allData() const {
    // The precision is a fixed text with no field behind it. The library's default object sorts
    // keys, so the output is alphabetical.
    nlohmann::json j = {{"adUnit", adUnit},   {"placement", placement}, {"adNetwork", adNetwork},
                        {"country", country}, {"revenue", revenue},     {"precision", "estimated"}};
    return j.dump();
}

}  // namespace sl
