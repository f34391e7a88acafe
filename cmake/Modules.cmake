# Helpers that keep every module's build rules the same: warnings, sanitizers, sources by folder.

function(game_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(GAME_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# float-cast-overflow is not part of "undefined" for either compiler: a float or double turned into
# an integer it does not fit is undefined too, so it is checked as well.
if(GAME_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# engine_module(<name> [DEPS <targets>...])
# Builds every .cpp of the calling folder into the static library engine_<name>, exported as
# engine::<name>, with the repository root on the include path ("engine/base/Log.h").
function(engine_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_library(engine_${name} STATIC ${sources})
    add_library(engine::${name} ALIAS engine_${name})
    target_include_directories(engine_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
    game_set_warnings(engine_${name})
endfunction()

# game_tests(<name> SOURCES_DIR <dir> DEPS <targets>...)
# One test binary per folder of tests/, registered with CTest test by test.
function(game_tests name)
    cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_SOURCES_DIR}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} game_test_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        GAME_ASSETS_DIR="${GAME_ASSETS_DIR}"
        GAME_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
        GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    game_set_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()
