// A picture from the picture host or packed art: the structure check, then the decoder it guards.
#include "engine/render/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = qb::CheckImageStructure(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto image = qb::DecodeImage(bytes, &error);
    if (!why.empty() && image) __builtin_trap();  // a refused file never reaches a decoder
    if (image && uint64_t(image->width) * uint64_t(image->height) > qb::kMaxImagePixels) __builtin_trap();
    return 0;
}
