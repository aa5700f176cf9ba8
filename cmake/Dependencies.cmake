# Everything the build takes from the system (Debian packages; see scripts/install-deps.sh).
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# The editor asks the X server itself whether its window can be seen (see WindowSight).
find_package(X11 REQUIRED)

# JUCE's FFT runs on FFTW's single-precision plans, linked statically.
find_library(QUARVANE_FFTW3F_STATIC NAMES libfftw3f.a REQUIRED)
find_path(QUARVANE_FFTW3_INCLUDE fftw3.h REQUIRED)

if(QUARVANE_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

if(QUARVANE_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()

if(QUARVANE_BUILD_TESTS OR QUARVANE_BUILD_BENCHMARKS)
    # An independent EBU R128 meter to check ours against (tests and benchmarks only).
    pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
endif()

# Where JUCE's module sources live, so that they can be marked as system headers.
set(QUARVANE_JUCE_MODULES_DIR "${JUCE_MODULES_DIR}")
if(NOT QUARVANE_JUCE_MODULES_DIR)
    set(QUARVANE_JUCE_MODULES_DIR "/usr/share/juce/modules")
endif()
