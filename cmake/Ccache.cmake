# Compile through ccache when it is installed, so a second build (and CI on the same machine)
# reuses the objects of the first one.
find_program(QUARVANE_CCACHE ccache)

if(QUARVANE_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${QUARVANE_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${QUARVANE_CCACHE}")
endif()
