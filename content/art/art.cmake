# Rasterises the UI art. Each line of manifest.txt names one SVG and the PNG resource it becomes:
#   <svg path relative to this folder> <resource name> <width> <height>
# Included by content/CMakeLists.txt after QB_DATA_DIR and QB_DATA_OUTPUTS are defined.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Lettering asks fontconfig for "Noto Sans" bold (fonts-noto-core); without it librsvg silently
# falls back to another face and captions may lose their accents, so say so at configure time.
find_program(QB_FC_MATCH fc-match)
if(QB_FC_MATCH)
  execute_process(COMMAND "${QB_FC_MATCH}" "Noto Sans:bold" "family"
                  OUTPUT_VARIABLE _qb_font OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT _qb_font MATCHES "Noto Sans")
    message(WARNING "art: fontconfig has no 'Noto Sans' (got '${_qb_font}'); install fonts-noto-core before rasterising the UI art")
  endif()
  unset(_qb_font)
endif()

set(_qb_art_dir "${CMAKE_CURRENT_LIST_DIR}")
set(_qb_art_manifest "${_qb_art_dir}/manifest.txt")
# Re-run the configure step when a line is added, so the new picture gets its rule.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_qb_art_manifest}")

file(STRINGS "${_qb_art_manifest}" _qb_art_lines ENCODING UTF-8)
set(_qb_art_seen "")
set(_qb_art_lineno 0)
foreach(_qb_line IN LISTS _qb_art_lines)
  math(EXPR _qb_art_lineno "${_qb_art_lineno} + 1")
  string(STRIP "${_qb_line}" _qb_line)
  if(_qb_line STREQUAL "" OR _qb_line MATCHES "^#")
    continue()
  endif()
  # Names are kept to plain path segments so a manifest line can never write outside the data folder.
  if(NOT _qb_line MATCHES "^([A-Za-z0-9_./-]+\\.svg)[ \t]+([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)[ \t]+([0-9]+)[ \t]+([0-9]+)$")
    message(FATAL_ERROR "art manifest line ${_qb_art_lineno}: expected '<file.svg> <resource> <width> <height>', got '${_qb_line}'")
  endif()
  set(_qb_svg_rel "${CMAKE_MATCH_1}")
  set(_qb_name "${CMAKE_MATCH_2}")
  set(_qb_w "${CMAKE_MATCH_4}")
  set(_qb_h "${CMAKE_MATCH_5}")
  if(_qb_svg_rel MATCHES "(^|/)\\.\\.(/|$)" OR _qb_svg_rel MATCHES "^/")
    message(FATAL_ERROR "art manifest line ${_qb_art_lineno}: SVG path must stay inside content/art: '${_qb_svg_rel}'")
  endif()
  if(_qb_w LESS 1 OR _qb_w GREATER 4096 OR _qb_h LESS 1 OR _qb_h GREATER 4096)
    message(FATAL_ERROR "art manifest line ${_qb_art_lineno}: size ${_qb_w}x${_qb_h} out of range 1..4096")
  endif()
  if(_qb_name IN_LIST _qb_art_seen)
    message(FATAL_ERROR "art manifest line ${_qb_art_lineno}: resource '${_qb_name}' listed twice")
  endif()
  list(APPEND _qb_art_seen "${_qb_name}")
  set(_qb_svg "${_qb_art_dir}/${_qb_svg_rel}")
  if(NOT EXISTS "${_qb_svg}")
    message(FATAL_ERROR "art manifest line ${_qb_art_lineno}: missing SVG '${_qb_svg_rel}'")
  endif()

  set(_qb_png "${QB_DATA_DIR}/${_qb_name}.png")
  get_filename_component(_qb_png_dir "${_qb_png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${_qb_png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_qb_png_dir}"
    COMMAND "${RSVG_CONVERT}" -w ${_qb_w} -h ${_qb_h} "${_qb_svg}" -o "${_qb_png}"
    DEPENDS "${_qb_svg}"
    COMMENT "Rasterising ${_qb_name} (${_qb_w}x${_qb_h})"
    VERBATIM)
  list(APPEND QB_DATA_OUTPUTS "${_qb_png}")
endforeach()

foreach(_qb_var IN ITEMS _qb_art_dir _qb_art_manifest _qb_art_lines _qb_art_seen _qb_art_lineno
                         _qb_line _qb_svg_rel _qb_svg _qb_name _qb_w _qb_h _qb_png _qb_png_dir)
  unset(${_qb_var})
endforeach()
unset(_qb_var)
