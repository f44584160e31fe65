// Sound output: SDL2_mixer when a device is there, silent otherwise (state still tracked).
#pragma once

namespace qb {
class AudioSystem {
public:
    virtual ~AudioSystem() = default;
};
}  // namespace qb
