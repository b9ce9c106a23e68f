# Copies the hand-made data under Assets/ (everything but the scripts) into the build's asset
# folder. Generated data (the film catalogue, the music) is written there by tools/.
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SRC}/${entry} AND NOT entry STREQUAL "Scripts")
    file(COPY ${SRC}/${entry} DESTINATION ${DST})
  endif()
endforeach()
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(EXISTS /usr/share/fonts/truetype/dejavu/${font})
    file(COPY /usr/share/fonts/truetype/dejavu/${font} DESTINATION ${DST}/Fonts)
  endif()
endforeach()
