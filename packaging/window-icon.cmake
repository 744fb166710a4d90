# cmake -DRSVG_CONVERT=... -DSVG=... -DSIZES=16;32 -DOUTPUT=windowicon.cpp -P window-icon.cmake
# Renders the scalable icon to PNG files of the given sizes and writes them into a C++ source
# as byte arrays: the window shows the same picture as the menu without the toolkit needing
# an SVG reader at run time.
foreach(variable RSVG_CONVERT SVG SIZES OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "window-icon.cmake: ${variable} is not set")
  endif()
endforeach()

get_filename_component(folder ${OUTPUT} DIRECTORY)
set(arrays "")
set(list "")
foreach(size IN LISTS SIZES)
  set(png ${folder}/window-icon-${size}.png)
  execute_process(COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${SVG}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rendering ${SVG} at ${size} px failed (${status})")
  endif()
  file(READ ${png} bytes HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char icon${size}[] = {\n    ${bytes}\n};\n")
  string(APPEND list "icon${size}, ")
endforeach()

file(WRITE ${OUTPUT}
"// Written at build time from packaging/icon.svg by packaging/window-icon.cmake.

#include \"app/windowicon.h\"

namespace lesson {

namespace {

${arrays}
const std::span<const unsigned char> images[] = {${list}};

} // namespace

std::span<const std::span<const unsigned char>> WindowIconImages()
{
    return images;
}

} // namespace lesson
")
