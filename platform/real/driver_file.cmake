# cga_add_driver_file(NAME TARGET DEFINES [EXTRA_SOURCES...]) compiles
# REAL_SOURCES and the extra sources with REAL_CXX_FLAGS or REAL_ASM_FLAGS
# and the defines, links them by image.ld (optimised again as one program,
# with the same flags) and makes ${CMAKE_BINARY_DIR}/
# NAME.exe, built by TARGET in every build.
function(cga_add_driver_file name target defines)
  set(obj_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-objects)
  file(MAKE_DIRECTORY ${obj_dir})
  set(objects)
  foreach(src IN LISTS REAL_SOURCES ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(REPLACE "/" "_" obj_name ${rel})
    set(obj ${obj_dir}/${obj_name}.o)
    if(src MATCHES "\\.S$")
      set(flags ${REAL_ASM_FLAGS} ${defines})
    else()
      set(flags ${REAL_CXX_FLAGS} ${defines})
    endif()
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPENDS ${src}
      DEPFILE ${obj}.d
      COMMENT "Compiling ${rel} for ${name}.exe"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()

  set(linker_script ${CMAKE_CURRENT_SOURCE_DIR}/image.ld)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(driver_file ${CMAKE_BINARY_DIR}/${name}.exe)
  add_custom_command(
    OUTPUT ${base}.elf
    COMMAND ${CMAKE_CXX_COMPILER} ${REAL_CXX_FLAGS} ${defines} -static -no-pie -Wl,-T,${linker_script}
            -Wl,--gc-sections -Wl,--orphan-handling=error -Wl,--no-warn-rwx-segments
            -Wl,--build-id=none -Wl,-Map,${base}.map -o ${base}.elf ${objects}
    DEPENDS ${objects} ${linker_script}
    COMMENT "Linking ${name}.exe"
    VERBATIM)
  add_custom_command(
    OUTPUT ${driver_file}
    COMMAND ${CMAKE_OBJCOPY} -O binary ${base}.elf ${base}.bin
    COMMAND ${CMAKE_OBJCOPY} --dump-section .image_relocations=${base}.relocations
            --dump-section .image_start_registers=${base}.start ${base}.elf ${base}.discard.elf
    COMMAND cga_mkmz ${base}.bin ${base}.relocations ${base}.start ${driver_file}
    DEPENDS ${base}.elf cga_mkmz
    COMMENT "Making the driver file ${name}.exe"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${driver_file})
endfunction()
