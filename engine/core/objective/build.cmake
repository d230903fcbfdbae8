# Improving and degrading values are computed under a set rounding
# direction: no folding of floating-point operations at build time, no
# moving them across the change.
file(GLOB kal_objective_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/core/objective/*.cpp)
set_source_files_properties(${kal_objective_sources} PROPERTIES COMPILE_OPTIONS "-frounding-math")
