# Fonts: copied from the Debian font packages into data/fonts/.
# Included from content/CMakeLists.txt, which provides QB_DATA_DIR and QB_DATA_OUTPUTS.

set(QB_FONT_NOTO_DIR "/usr/share/fonts/truetype/noto" CACHE PATH "Folder of the Noto Sans fonts (fonts-noto-core)")
set(QB_FONT_DROID_DIR "/usr/share/fonts/truetype/droid" CACHE PATH "Folder of Droid Sans Fallback (fonts-droid-fallback)")

# Code points the interface needs, as fontconfig charset ranges (hex).
# Latin: ASCII, Latin-1, Latin Extended-A (Polish, Turkish, the Dutch ij), the
# Ukrainian apostrophe U+02BC; Cyrillic with the Ukrainian letters (Ґ Є І Ї);
# punctuation the texts use (dashes, quotes, ellipsis, ×, currency signs).
set(_qb_font_latin "20-7e a0-ff 100-17f 2bc 401 404 406 407 410-44f 451 454 456 457 490 491 1e9e 2013 2014 2018 2019 201a 201c 201d 201e 2026 20ac 20b4 20ba 20bd d7")
# The two Chinese interface words, "收起" and "展开".
set(_qb_font_cjk "6536 8d77 5c55 5f00")

# What each shipped file keeps (a subset made at build time with fontTools, Debian
# python3-fonttools): the Latin, Greek and Cyrillic scripts whole, with the punctuation and signs
# around them, for the interface and question texts of the thirteen languages; of the Chinese
# fallback only the characters it is there for.
set(_qb_keep_scripts "U+0000-024F,U+02B0-036F,U+0370-03FF,U+0400-052F,U+1E00-1EFF,U+2000-215F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+FB00-FB06,U+FEFF,U+FFFD")
set(_qb_keep_cjk "U+0020,U+6536,U+8D77,U+5C55,U+5F00")
# Hinting, kerning and every layout feature stay, so the kept glyphs draw exactly as before.
set(_qb_font_subset_options --layout-features=* --glyph-names --notdef-outline --notdef-glyph
    --name-IDs=* --name-languages=* --name-legacy --legacy-kern --no-prune-unicode-ranges)
find_program(QB_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${QB_FONT_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE _qb_ft OUTPUT_QUIET ERROR_QUIET)
if(NOT _qb_ft EQUAL 0)
  message(FATAL_ERROR "fonts: fontTools is missing (install python3-fonttools; scripts/setup does)")
endif()

set(_qb_fonts
  "${QB_FONT_NOTO_DIR}/NotoSans-Bold.ttf|${_qb_font_latin}|${_qb_keep_scripts}"
  "${QB_FONT_NOTO_DIR}/NotoSans-Regular.ttf|${_qb_font_latin}|${_qb_keep_scripts}"
  "${QB_FONT_DROID_DIR}/DroidSansFallbackFull.ttf|${_qb_font_cjk}|${_qb_keep_cjk}")

find_program(QB_FC_LIST fc-list)

foreach(entry IN LISTS _qb_fonts)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 src)
  list(GET entry 1 charset)
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "fonts: ${src} is missing (install fonts-noto-core and fonts-droid-fallback)")
  endif()
  # A font that lacks a glyph shows boxes in one language only; catch it here.
  # fc-list only knows installed fonts, so a font outside fontconfig is not checked.
  if(QB_FC_LIST)
    execute_process(COMMAND ${QB_FC_LIST} ":file=${src}" file
                    OUTPUT_VARIABLE known OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(known)
      execute_process(COMMAND ${QB_FC_LIST} ":file=${src}:charset=${charset}" file
                      OUTPUT_VARIABLE covered OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT covered)
        message(FATAL_ERROR "fonts: ${src} does not cover the characters ${charset}")
      endif()
    else()
      message(STATUS "fonts: ${src} is not known to fontconfig, coverage not checked")
    endif()
  endif()
  get_filename_component(base "${src}" NAME)
  list(GET entry 2 keep)
  add_custom_command(
    OUTPUT "${QB_DATA_DIR}/fonts/${base}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${QB_DATA_DIR}/fonts"
    COMMAND ${QB_FONT_PYTHON} -m fontTools.subset "${src}" "--unicodes=${keep}" ${_qb_font_subset_options}
            "--output-file=${QB_DATA_DIR}/fonts/${base}"
    DEPENDS "${src}"
    COMMENT "Font ${base} (subset)"
    VERBATIM)
  list(APPEND QB_DATA_OUTPUTS "${QB_DATA_DIR}/fonts/${base}")
endforeach()
