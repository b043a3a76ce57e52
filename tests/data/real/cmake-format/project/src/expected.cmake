cmake_minimum_required(VERSION 3.16)
project(demo LANGUAGES CXX)
# Sources of the library, the tests below use the same list
set(SOURCES src/zeta.cpp src/alpha.cpp src/main_window.cpp
            src/settings_store.cpp src/parameter_view.cpp)
add_library(demo STATIC ${SOURCES})
target_link_libraries(
       demo
       PUBLIC Qt6::Core Qt6::Widgets
       PRIVATE Threads::Threads)
if(BUILD_TESTING)
       foreach(test parser writer reader)
              add_executable(tst_${test} tests/tst_${test}.cpp)
              target_link_libraries(tst_${test} PRIVATE demo Qt6::Test)
              add_test(NAME ${test} COMMAND tst_${test})
       endforeach()
endif()
