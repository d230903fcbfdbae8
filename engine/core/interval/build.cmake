# Directed rounding: the compiler must neither fold floating-point operations
# at build time nor move them across a change of the rounding direction.
file(GLOB kal_interval_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/core/interval/*.cpp)
set_source_files_properties(${kal_interval_sources} PROPERTIES COMPILE_OPTIONS "-frounding-math")
