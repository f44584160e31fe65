# Sounds: every clip and the music are synthesised at build time by qb_sfx.
# Included from content/CMakeLists.txt, which provides QB_DATA_DIR and QB_DATA_OUTPUTS.

include("${CMAKE_CURRENT_LIST_DIR}/../../tools/sfx/CMakeLists.txt")

set(QB_SOUND_CLIPS
  click playbtnclick hint fail clarm spin levelclear boxopen speciallevel getcoin
  ins outs tongguan good great excellent bgm)

foreach(clip IN LISTS QB_SOUND_CLIPS)
  set(out "${QB_DATA_DIR}/Sounds/${clip}.wav")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND $<TARGET_FILE:qb_sfx> ${clip} "${out}"
    DEPENDS qb_sfx
    COMMENT "Sound ${clip}"
    VERBATIM)
  list(APPEND QB_DATA_OUTPUTS "${out}")
endforeach()
