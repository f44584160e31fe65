# Sounds: every clip and the music are synthesised at build time by qb_sfx as WAV, then encoded as
# Ogg Vorbis (oggenc, Debian vorbis-tools): a tenth of the size, no loss a listener hears.
# Included from content/CMakeLists.txt, which provides QB_DATA_DIR and QB_DATA_OUTPUTS.

include("${CMAKE_CURRENT_LIST_DIR}/../../tools/sfx/CMakeLists.txt")

find_program(QB_OGGENC oggenc)
if(NOT QB_OGGENC)
  message(FATAL_ERROR "sounds: oggenc is missing (install vorbis-tools; scripts/setup does)")
endif()
# Vorbis quality 6 (about 190 kbit/s for stereo music): bench/sound_check.py compares the spectra.
set(QB_SOUND_QUALITY 6)

set(QB_SOUND_CLIPS
  click playbtnclick hint fail clarm spin levelclear boxopen speciallevel getcoin
  ins outs tongguan good great excellent bgm)

foreach(clip IN LISTS QB_SOUND_CLIPS)
  set(wav "${CMAKE_BINARY_DIR}/content-gen/sounds/${clip}.wav")
  set(out "${QB_DATA_DIR}/Sounds/${clip}.ogg")
  add_custom_command(
    OUTPUT "${wav}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/content-gen/sounds"
    COMMAND $<TARGET_FILE:qb_sfx> ${clip} "${wav}"
    DEPENDS qb_sfx
    COMMENT "Sound ${clip}"
    VERBATIM)
  # A fixed serial number, so the same clip gives the same bytes on every build.
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${QB_DATA_DIR}/Sounds"
    COMMAND ${CMAKE_COMMAND} -E remove -f "${QB_DATA_DIR}/Sounds/${clip}.wav"
    COMMAND ${QB_OGGENC} -Q -q ${QB_SOUND_QUALITY} --serial 1 -o "${out}" "${wav}"
    DEPENDS "${wav}"
    COMMENT "Sound ${clip} as Ogg Vorbis"
    VERBATIM)
  list(APPEND QB_DATA_OUTPUTS "${out}")
endforeach()
