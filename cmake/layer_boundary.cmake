# Qt, curl, the dynamic loader, libpng and giflib belong to src/platform alone. Qt's headers are
# out of reach above the layer already (it links Qt PRIVATE); the others sit on the compiler's
# default path, so every build first scans the folders above the layer for them and fails on one.
add_custom_target(sms_layer_boundary ALL
  COMMAND ${CMAKE_COMMAND} -DSMS_SOURCE_ROOT=${PROJECT_SOURCE_DIR}/src
          -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_boundary.cmake
  COMMENT "Checking that only src/platform includes Qt, curl, the loader, libpng or giflib"
  VERBATIM)
