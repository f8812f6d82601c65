# What `cmake --install` puts where (GNU install folders below the prefix): the two programs,
# the sample data that a first start copies into the data root, and the desktop integration
# of the window program (menu entry, icons, AppStream metainfo, manual pages).

set(QUORVALE_APP_ID org.quorvale.Quorvale)
set(_data ${CMAKE_SOURCE_DIR}/data)
set(_gen ${CMAKE_BINARY_DIR}/data)

install(TARGETS quorvale-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvale)
  install(TARGETS quorvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# share/quorvale/parts/<gallery>/*.bmp and share/quorvale/sample/face.bmp, read by the programs
# relative to their own folder (see cli/FirstStart.h).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/parts ${CMAKE_SOURCE_DIR}/assets/sample
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvale)

# Manual pages, dated and versioned from here, installed compressed as Debian keeps them.
set(_pages)
foreach(page quorvale quorvale-batch)
  configure_file(${_data}/man/${page}.1.in ${_gen}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${_gen}/man/${page}.1.gz
    COMMAND gzip -9nc ${_gen}/man/${page}.1 > ${_gen}/man/${page}.1.gz
    DEPENDS ${_gen}/man/${page}.1)
  list(APPEND _pages ${_gen}/man/${page}.1.gz)
  install(FILES ${_gen}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(quorvale_manpages ALL DEPENDS ${_pages})

if(TARGET quorvale)
  install(FILES ${_data}/${QUORVALE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${_data}/${QUORVALE_APP_ID}.metainfo.xml.in ${_gen}/${QUORVALE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${_gen}/${QUORVALE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${_data}/icons/quorvale.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${QUORVALE_APP_ID}.svg)

  # The bitmap icon sizes are drawn from the SVG at build time.
  find_program(RSVG_CONVERT rsvg-convert)
  if(RSVG_CONVERT)
    set(_pngs)
    foreach(size 16 24 32 48 64 128 256)
      set(_png ${_gen}/icons/${size}x${size}/${QUORVALE_APP_ID}.png)
      add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${_data}/icons/quorvale.svg
        DEPENDS ${_data}/icons/quorvale.svg VERBATIM)
      list(APPEND _pngs ${_png})
      install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(quorvale_icons ALL DEPENDS ${_pngs})
  else()
    message(WARNING "rsvg-convert (Debian package librsvg2-bin) not found: only the SVG icon is installed")
  endif()
endif()
