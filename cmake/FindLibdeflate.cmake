# Finds libdeflate and defines the imported target Libdeflate::Libdeflate. Uses libdeflate's own
# CMake package where it has one (1.15 and later), else pkg-config hints and a plain search.
# Sets Libdeflate_FOUND, Libdeflate_INCLUDE_DIR, Libdeflate_LIBRARY and Libdeflate_VERSION.
include(FindPackageHandleStandardArgs)

find_package(libdeflate CONFIG QUIET)
if(libdeflate_FOUND AND (TARGET libdeflate::libdeflate_shared OR TARGET libdeflate::libdeflate_static))
  if(NOT TARGET Libdeflate::Libdeflate)
    add_library(Libdeflate::Libdeflate INTERFACE IMPORTED)
    if(TARGET libdeflate::libdeflate_shared)
      target_link_libraries(Libdeflate::Libdeflate INTERFACE libdeflate::libdeflate_shared)
    else()
      target_link_libraries(Libdeflate::Libdeflate INTERFACE libdeflate::libdeflate_static)
    endif()
  endif()
  set(Libdeflate_VERSION ${libdeflate_VERSION})
  find_package_handle_standard_args(Libdeflate CONFIG_MODE)
  return()
endif()

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_Libdeflate QUIET libdeflate)
endif()
find_path(Libdeflate_INCLUDE_DIR libdeflate.h HINTS ${PC_Libdeflate_INCLUDE_DIRS})
find_library(Libdeflate_LIBRARY NAMES deflate libdeflate HINTS ${PC_Libdeflate_LIBRARY_DIRS})
set(Libdeflate_VERSION ${PC_Libdeflate_VERSION})
find_package_handle_standard_args(Libdeflate REQUIRED_VARS Libdeflate_LIBRARY Libdeflate_INCLUDE_DIR
                                  VERSION_VAR Libdeflate_VERSION)
mark_as_advanced(Libdeflate_INCLUDE_DIR Libdeflate_LIBRARY)
if(Libdeflate_FOUND AND NOT TARGET Libdeflate::Libdeflate)
  add_library(Libdeflate::Libdeflate UNKNOWN IMPORTED)
  set_target_properties(Libdeflate::Libdeflate PROPERTIES IMPORTED_LOCATION "${Libdeflate_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${Libdeflate_INCLUDE_DIR}")
endif()
