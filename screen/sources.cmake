target_sources(lesson PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphframe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/initialscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessiblenames.cpp)
