# Puts the page's own files beside the linked tatami.js/.wasm/.data in a site folder that
# any static web server can serve, and writes the service worker with a cache name made
# from the build's bytes (a new build, a new cache).
# The game's own pages (the privacy page) come from the content folder, as on the desktop.
#   cmake -DSITE=dir -DPAGE_SOURCE=app/web -DICONS=dir -DCONTENT=content -P PackageSite.cmake
foreach(var SITE PAGE_SOURCE ICONS CONTENT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackageSite.cmake needs -D${var}=...")
  endif()
endforeach()

file(COPY "${PAGE_SOURCE}/index.html" "${PAGE_SOURCE}/manifest.webmanifest" "${ICONS}/icon-192.png"
          "${ICONS}/icon-512.png" "${CONTENT}/privacy.html" DESTINATION "${SITE}")

set(files index.html manifest.webmanifest icon-192.png icon-512.png privacy.html tatami.js tatami.wasm tatami.data)
set(hashes "")
set(quoted "'./'")
foreach(name ${files})
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "PackageSite.cmake: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${hash}")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 TATAMI_SITE_VERSION)
set(TATAMI_SITE_FILES "${quoted}")
configure_file("${PAGE_SOURCE}/sw.js.in" "${SITE}/sw.js" @ONLY)
file(WRITE "${SITE}/version.txt" "${TATAMI_SITE_VERSION}\n")
