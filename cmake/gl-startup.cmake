# The leak checker of this toolchain takes the bounds of a thread-local
# block that a library opened after start-up gets from a header it expects
# just before the block. Today's C library puts none there, so where such a
# block happens to start just past a page boundary, the checker reads
# garbage as its bounds and its tracer crashes at exit, after every case
# passed; the same build crashes that way every run. Mesa opens its EGL
# vendor library and its software driver (with LLVM) that way. Linked at
# start-up instead, their thread-locals sit in the static block, which the
# checker reads right, and Mesa's own opening finds them already loaded.
# Sets KZM_GL_STARTUP_OPTIONS to the link options, or to nothing when
# either library is not where Mesa keeps it.
function(kzm_find_gl_startup_libraries)
  set(KZM_GL_STARTUP_OPTIONS "" PARENT_SCOPE)
  find_library(KZM_EGL_VENDOR_LIBRARY NAMES libEGL_mesa.so.0 EGL_mesa)
  find_file(KZM_GL_DRIVER_LIBRARY swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri NO_DEFAULT_PATH)
  if(NOT KZM_EGL_VENDOR_LIBRARY OR NOT KZM_GL_DRIVER_LIBRARY OR NOT CMAKE_OBJDUMP)
    message(STATUS "Mesa's EGL vendor library or software driver not found: GL programs open them late")
    return()
  endif()
  # The driver is known by a name of its own, which the loader must find
  # at start-up: a link by that name in the build tree, on the programs'
  # search path.
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${KZM_GL_DRIVER_LIBRARY} OUTPUT_VARIABLE headers ERROR_QUIET)
  set(driver ${KZM_GL_DRIVER_LIBRARY})
  set(search_path "")
  if(headers MATCHES "SONAME +([^ \n]+)")
    set(folder ${CMAKE_BINARY_DIR}/gl-startup)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${KZM_GL_DRIVER_LIBRARY} ${folder}/${CMAKE_MATCH_1} SYMBOLIC)
    set(driver ${folder}/${CMAKE_MATCH_1})
    set(search_path "LINKER:-rpath,${folder}")
  endif()
  set(KZM_GL_STARTUP_OPTIONS "LINKER:--push-state,--no-as-needed" ${KZM_EGL_VENDOR_LIBRARY} ${driver}
      "LINKER:--pop-state" ${search_path} PARENT_SCOPE)
endfunction()
