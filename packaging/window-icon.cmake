# cmake -DRSVG_CONVERT=... -DSVG=... -DSIZES=16;32 -DOUTPUT=windowicon.cpp [-DPIXELS=pixels.inc] -P window-icon.cmake
# Renders the scalable icon to PNG files of the given sizes and writes them into a C++ source
# as byte arrays: the window shows the same picture as the menu without the toolkit needing
# an SVG reader at run time. With PIXELS, the source also includes that file, which must
# define pixelsSIZE arrays of each picture's pixels (written from the PNG files once this
# script has rendered them, by lesson-iconpixels), so that the desktop need not decode a PNG
# at every start.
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
  if(DEFINED PIXELS)
    string(APPEND list "{${size}, icon${size}, pixels${size}}, ")
  else()
    string(APPEND list "{${size}, icon${size}, {}}, ")
  endif()
endforeach()

set(include_pixels "")
if(DEFINED PIXELS)
  set(include_pixels "#include \"${PIXELS}\"\n")
endif()

file(WRITE ${OUTPUT}
"// Written at build time from packaging/icon.svg by packaging/window-icon.cmake.

#include \"app/windowicon.h\"

#include <cstdint>

namespace lesson {

namespace {

${arrays}${include_pixels}
const widgets::IconImage images[] = {${list}};

} // namespace

std::span<const widgets::IconImage> WindowIconImages()
{
    return images;
}

} // namespace lesson
")
