# The drawing pad.
target_sources(lesson PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strokes.cpp)
