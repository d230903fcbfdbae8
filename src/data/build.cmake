kal_parser(${KAL_LAYER_TARGET} data ${CMAKE_CURRENT_LIST_DIR}/data_grammar.y ${CMAKE_CURRENT_LIST_DIR}/data_scanner.l)
