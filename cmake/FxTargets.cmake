# Per-target include roots. A library's headers are seen by exactly the targets that link it: every library
# publishes its own headers under build/include/<target>/<folder>/ (links to the sources) and that root is
# its include directory. An include of a header of a library the target does not link fails to compile,
# so the include graph is held to the link graph. The composition root (src/app) publishes nothing.

# fx_headers(TARGET FOLDER [HEADERS h1 h2 ...]): publish the headers of src/FOLDER (all *.h directly in it,
# or the listed ones) as "FOLDER/name.h" for TARGET and everything that links it.
function(fx_headers target folder)
  cmake_parse_arguments(H "" "" "HEADERS" ${ARGN})
  set(src_dir ${CMAKE_SOURCE_DIR}/src/${folder})
  if(NOT IS_DIRECTORY ${src_dir})
    message(FATAL_ERROR "fx_headers: no folder src/${folder}")
  endif()
  if(H_HEADERS)
    set(headers ${H_HEADERS})
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${src_dir} ${src_dir}/*.h)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(h ${headers})
    if(NOT EXISTS ${src_dir}/${h})
      message(FATAL_ERROR "fx_headers: no header src/${folder}/${h}")
    endif()
    file(CREATE_LINK ${src_dir}/${h} ${root}/${folder}/${h} SYMBOLIC)
  endforeach()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Links the shared compile settings (warnings) into every library and program defined under DIR.
function(fx_apply_compile_settings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "EXECUTABLE" OR kind STREQUAL "SHARED_LIBRARY")
      target_link_libraries(${t} PRIVATE fx_compile_settings)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    fx_apply_compile_settings(${d})
  endforeach()
endfunction()
