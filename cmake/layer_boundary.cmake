# Qt, curl and the dynamic loader belong to src/platform alone. Qt's headers are out of reach above
# the layer already (it links Qt PRIVATE); curl's and the loader's sit on the compiler's default
# path, so every build first scans the folders above the layer for them and fails on one.
add_custom_target(sms_layer_boundary ALL
  COMMAND ${CMAKE_COMMAND} -DSMS_SOURCE_ROOT=${PROJECT_SOURCE_DIR}/src
          -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_boundary.cmake
  COMMENT "Checking that only src/platform includes Qt, curl or the loader"
  VERBATIM)
