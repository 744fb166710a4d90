# Runs, pacing, step overlays and switches (the walk model itself is the walkmodel target).
target_sources(lesson PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/walkers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/switches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/presenterkeys.cpp)
