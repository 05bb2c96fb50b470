# cga_add_driver_file(NAME [DEFINES defines...] [SOURCES sources...]): the
# core and this folder's sources, with the extra defines and sources,
# compiled with cga_real_flags and REAL_LTO_FLAGS and linked by image.ld
# (optimised again as one program, with the same flags) into NAME.elf, target NAME_elf; then
# ${CMAKE_BINARY_DIR}/NAME.exe, made by target NAME_image in every build.
function(cga_add_driver_file name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEFINES;SOURCES")
  set(linker_script ${CMAKE_CURRENT_SOURCE_DIR}/image.ld)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(driver_file ${CMAKE_BINARY_DIR}/${name}.exe)

  add_executable(${name}_elf ${CORE_SOURCES} ${REAL_PLATFORM_SOURCES} ${arg_SOURCES})
  set_target_properties(${name}_elf PROPERTIES OUTPUT_NAME ${name} SUFFIX .elf
                                               LINK_DEPENDS ${linker_script})
  target_link_libraries(${name}_elf PRIVATE cga_real_flags)
  add_dependencies(${name}_elf cga_assembly_facts_header)
  target_compile_definitions(${name}_elf PRIVATE ${arg_DEFINES})
  target_compile_options(${name}_elf PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${REAL_LTO_FLAGS}>)
  target_link_options(${name}_elf PRIVATE
    ${REAL_CXX_FLAGS} ${REAL_LTO_FLAGS} -static -no-pie -Wl,-T,${linker_script} -Wl,--gc-sections
    -Wl,--orphan-handling=error -Wl,--no-warn-rwx-segments -Wl,--build-id=none
    -Wl,-Map,${base}.map)

  add_custom_command(
    OUTPUT ${driver_file}
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}_elf> ${base}.bin
    COMMAND ${CMAKE_OBJCOPY} --dump-section .image_relocations=${base}.relocations
            --dump-section .image_start_registers=${base}.start $<TARGET_FILE:${name}_elf>
            ${base}.discard.elf
    COMMAND cga_mkmz ${base}.bin ${base}.relocations ${base}.start ${driver_file}
    DEPENDS ${name}_elf cga_mkmz
    COMMENT "Making the driver file ${name}.exe"
    VERBATIM)
  add_custom_target(${name}_image ALL DEPENDS ${driver_file})
endfunction()
