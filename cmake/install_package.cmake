# The engine as an installed CMake package:
#   find_package(tavolix 1.0 REQUIRED)
#   target_link_libraries(app PRIVATE tavolix::engine)
include(CMakePackageConfigHelpers)

set(TAVOLIX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tavolix)

# A shared engine (BUILD_SHARED_LIBS) goes with the same component: what is
# installed for building against it also runs what was built.
install(TARGETS tavolix_engine EXPORT tavolixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tavolix_development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tavolix_development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tavolix_development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/tavolix DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT tavolix_development)
install(EXPORT tavolixTargets NAMESPACE tavolix:: DESTINATION ${TAVOLIX_CMAKE_DIR}
        COMPONENT tavolix_development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tavolixConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/tavolixConfig.cmake INSTALL_DESTINATION ${TAVOLIX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tavolixConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tavolixConfig.cmake ${PROJECT_BINARY_DIR}/tavolixConfigVersion.cmake
        DESTINATION ${TAVOLIX_CMAKE_DIR} COMPONENT tavolix_development)
