# KL_SPOT's dialog on the offscreen platform. Included by tests/gui/CMakeLists.txt.
kirandel_gui_test(classfinder_gui_tests classfinder/main_dialog_test.cpp)
target_link_libraries(classfinder_gui_tests PRIVATE kirandel_classfinder)
