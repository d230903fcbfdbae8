kal_parser(${KAL_LAYER_TARGET} kalmodel ${CMAKE_CURRENT_LIST_DIR}/kalmodel.y ${CMAKE_CURRENT_LIST_DIR}/kalmodel.l)
