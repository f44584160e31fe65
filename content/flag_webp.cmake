# cmake -DDIR=<data>/Picture -DCWEBP=<cwebp> -P flag_webp.cmake
# The generated flag pictures as lossless WebP (every pixel kept, transparent ones too): about 40 %
# smaller than the PNGs they come from. Runs right after qb_flags, which writes every current flag
# as PNG, so a WebP without its PNG is a flag that went away.
file(GLOB _webps "${DIR}/flag_*.webp")
foreach(_w IN LISTS _webps)
  string(REGEX REPLACE "\\.webp$" ".png" _p "${_w}")
  if(NOT EXISTS "${_p}")
    file(REMOVE "${_w}")
  endif()
endforeach()
file(GLOB _pngs "${DIR}/flag_*.png")
foreach(_p IN LISTS _pngs)
  string(REGEX REPLACE "\\.png$" ".webp" _w "${_p}")
  execute_process(COMMAND "${CWEBP}" -quiet -lossless -exact -z 3 "${_p}" -o "${_w}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "flag_webp: cwebp failed on ${_p}")
  endif()
  file(REMOVE "${_p}")
endforeach()
