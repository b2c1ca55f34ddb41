# The settings every target of the project is built with, in one interface
# target: the warnings, warnings as errors on request, and the sanitizer
# instrumentation of the sanitizer and fuzz trees. vanta_use_common() links it
# into each target the project defines, so no folder repeats them.
add_library(vanta_common INTERFACE)

target_compile_options(vanta_common INTERFACE
  -Wall -Wextra -Wshadow -Wformat=2 -Wcast-qual -pedantic
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>)
# GCC before 13 reports overlaps that cannot happen (-Wrestrict) when it
# inlines string concatenation at high optimisation; the report is always
# false there, so it is not printed at all.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vanta_common INTERFACE -Wno-restrict)
endif()
if(VANTA_WERROR)
  target_compile_options(vanta_common INTERFACE -Werror)
endif()

if(VANTA_SANITIZE)
  target_compile_options(vanta_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(vanta_common INTERFACE -fsanitize=address,undefined)
endif()
if(VANTA_FUZZ)
  # Everything in the fuzz tree carries the coverage hooks libFuzzer steers by,
  # and any sanitizer report ends the run as a failure.
  target_compile_options(vanta_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vanta_common INTERFACE -fsanitize=address,undefined)
endif()
if(VANTA_TSAN)
  target_compile_options(vanta_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vanta_common INTERFACE -fsanitize=thread)
endif()

# The window libraries spell out how each text becomes a QString (fromUtf8,
# fromLatin1, the texts tables) and back; an implicit conversion through the
# C locale's guess is an error there.
add_library(vanta_window_common INTERFACE)
target_compile_definitions(vanta_window_common INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

# Links vanta_common into every target built from `dir` and the folders below.
function(vanta_use_common dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE vanta_common)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vanta_use_common(${subdir})
  endforeach()
endfunction()
