# Experts: the three quality lists, one definition per expert and its portrait.
# Included from content/CMakeLists.txt, which provides QB_DATA_DIR and QB_DATA_OUTPUTS.
#
# The lists drive everything: a name in total/<q>.txt needs <name>.json and
# portraits/<name>.svg. The definitions are checked here, at configure time, so a
# broken expert stops the build instead of turning up as a missing card in the game.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(_qb_exp_src "${CMAKE_CURRENT_LIST_DIR}")
set(_qb_exp_out "${QB_DATA_DIR}/Experts")
set(_qb_exp_icons "${QB_DATA_DIR}/ExpertIcon")
set(_qb_exp_categories Society Tv Science Nature Culture History Sport Geography)
set(_qb_exp_seen "")

function(_qb_expert_fail file msg)
  message(FATAL_ERROR "experts: ${file}: ${msg}")
endfunction()

# Checks one definition against the expert file format: members in order, known
# categories, sane stars, the quality of the list it is in.
function(_qb_expert_check name quality)
  set(file "${_qb_exp_src}/${name}.json")
  if(NOT EXISTS "${file}")
    _qb_expert_fail("${file}" "listed in total/${quality}.txt but missing")
  endif()
  if(NOT EXISTS "${_qb_exp_src}/portraits/${name}.svg")
    _qb_expert_fail("${_qb_exp_src}/portraits/${name}.svg" "portrait missing")
  endif()
  file(READ "${file}" json)

  string(JSON count ERROR_VARIABLE err LENGTH "${json}")
  if(err)
    _qb_expert_fail("${file}" "not valid JSON: ${err}")
  endif()
  # The game's reader does not care about order, but the saved files are written
  # in this order, so the shipped ones keep it too. (string(JSON) sorts members,
  # hence the pattern on the text.)
  string(REGEX REPLACE "[ \t\r\n]" "" flat "${json}")
  set(skill_re "{\"category\":\"[A-Za-z]+\",\"level\":-?[0-9]+,\"maxlevel\":-?[0-9]+}")
  if(NOT flat MATCHES "^{\"name\":\"[^\"]*\",\"level\":-?[0-9]+,\"quality\":-?[0-9]+,\"skills\":\\[(${skill_re}(,${skill_re})*)?\\]}$")
    _qb_expert_fail("${file}" "members must be exactly \"name\", \"level\", \"quality\", \"skills\" (each skill \"category\", \"level\", \"maxlevel\"), in that order, with integer numbers")
  endif()

  string(JSON jname GET "${json}" name)
  string(JSON jlevel GET "${json}" level)
  string(JSON jquality GET "${json}" quality)
  if(NOT jname STREQUAL name)
    _qb_expert_fail("${file}" "\"name\" is \"${jname}\", the file and list say \"${name}\"")
  endif()
  if(NOT jlevel EQUAL 0)
    _qb_expert_fail("${file}" "\"level\" must be 0: every expert starts locked")
  endif()
  if(NOT jquality EQUAL quality)
    _qb_expert_fail("${file}" "\"quality\" is ${jquality} but the expert is listed in total/${quality}.txt")
  endif()

  string(JSON nskills LENGTH "${json}" skills)
  if(nskills LESS 1 OR nskills GREATER 4)
    _qb_expert_fail("${file}" "needs one to four skills, has ${nskills}")
  endif()
  math(EXPR last "${nskills} - 1")
  set(cats "")
  foreach(i RANGE ${last})
    string(JSON cat GET "${json}" skills ${i} category)
    string(JSON lv GET "${json}" skills ${i} level)
    string(JSON mx GET "${json}" skills ${i} maxlevel)
    if(NOT cat IN_LIST _qb_exp_categories)
      _qb_expert_fail("${file}" "skill ${i}: unknown category \"${cat}\"")
    endif()
    if(cat IN_LIST cats)
      _qb_expert_fail("${file}" "skill ${i}: category \"${cat}\" appears twice")
    endif()
    list(APPEND cats "${cat}")
    if(mx LESS 1 OR mx GREATER 5)
      _qb_expert_fail("${file}" "skill ${i}: maxlevel ${mx} outside 1..5 (the card shows five stars)")
    endif()
    # Unlocking a low or mid expert adds a star to any one of its skills without
    # looking at the maximum, so every skill must start below it.
    if(lv LESS 0 OR NOT lv LESS mx)
      _qb_expert_fail("${file}" "skill ${i}: level ${lv} must be from 0 to maxlevel - 1 (${mx})")
    endif()
  endforeach()
endfunction()

foreach(quality 0 1 2)
  set(list_file "${_qb_exp_src}/total/${quality}.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")
  file(READ "${list_file}" list_text)
  if(list_text MATCHES "\r")
    _qb_expert_fail("${list_file}" "use bare line feeds, the game splits on LF only")
  endif()
  string(REPLACE "\n" ";" names "${list_text}")
  list(FILTER names EXCLUDE REGEX "^$")
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^[A-Za-z0-9_]+$")
      _qb_expert_fail("${list_file}" "\"${name}\": names are ASCII letters, digits and underscore only")
    endif()
    if(name IN_LIST _qb_exp_seen)
      _qb_expert_fail("${list_file}" "\"${name}\" is listed twice")
    endif()
    list(APPEND _qb_exp_seen "${name}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_qb_exp_src}/${name}.json")
    _qb_expert_check("${name}" ${quality})

    add_custom_command(
      OUTPUT "${_qb_exp_out}/${name}.json"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_qb_exp_out}"
      COMMAND ${CMAKE_COMMAND} -E copy "${_qb_exp_src}/${name}.json" "${_qb_exp_out}/${name}.json"
      DEPENDS "${_qb_exp_src}/${name}.json"
      COMMENT "Expert ${name}"
      VERBATIM)
    add_custom_command(
      OUTPUT "${_qb_exp_icons}/${name}.png"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_qb_exp_icons}"
      COMMAND ${RSVG_CONVERT} --width=256 --height=256 --keep-aspect-ratio
              --output "${_qb_exp_icons}/${name}.png" "${_qb_exp_src}/portraits/${name}.svg"
      DEPENDS "${_qb_exp_src}/portraits/${name}.svg"
      COMMENT "Expert portrait ${name}"
      VERBATIM)
    list(APPEND QB_DATA_OUTPUTS "${_qb_exp_out}/${name}.json" "${_qb_exp_icons}/${name}.png")
  endforeach()

  add_custom_command(
    OUTPUT "${_qb_exp_out}/total/${quality}.txt"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_qb_exp_out}/total"
    COMMAND ${CMAKE_COMMAND} -E copy "${list_file}" "${_qb_exp_out}/total/${quality}.txt"
    DEPENDS "${list_file}"
    COMMENT "Expert list ${quality}"
    VERBATIM)
  list(APPEND QB_DATA_OUTPUTS "${_qb_exp_out}/total/${quality}.txt")
endforeach()

# The names the cards show in each language; qb_check makes sure every listed expert has one.
add_custom_command(
  OUTPUT "${_qb_exp_out}/names.tsv"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_qb_exp_out}"
  COMMAND ${CMAKE_COMMAND} -E copy "${_qb_exp_src}/names.tsv" "${_qb_exp_out}/names.tsv"
  DEPENDS "${_qb_exp_src}/names.tsv"
  COMMENT "Expert names"
  VERBATIM)
list(APPEND QB_DATA_OUTPUTS "${_qb_exp_out}/names.tsv")

list(LENGTH _qb_exp_seen _qb_exp_count)
message(STATUS "Experts: ${_qb_exp_count} listed")
