# Puts the page together in PAGE (run as a script by web/CMakeLists.txt):
#   cmake -DWEB=web -DENGINE=gagestack_web.js -DINVENTORIES=inventories -DPAGE=page \
#         -DAPP_PARTS=inventory.js,...,form.js -P pack.cmake
# The folder holds the page and the files it needs, nothing else:
# - the page's own files from web/, as they are;
# - app.js: the page's script, its parts (APP_PARTS, with commas) joined in
#   order: plain scripts, not modules, which do not load from file://, each
#   adding itself to the one namespace gagestackPage;
# - engine.js: the engine's module code (the core in WebAssembly, inlined)
#   and web/worker.js, after the parts of the page it uses, inside one
#   function, gagestackEngine, whose source the page starts as a worker from
#   a Blob URL, which file:// allows;
# - sets.js: the shipped inventories, as the choices of "Block set";
# - sw.js with the list of those files and a version drawn from them.
cmake_minimum_required(VERSION 3.20)

set(static index.html style.css manifest.webmanifest icon.svg icon-192.png icon-512.png)
string(REPLACE "," ";" app_parts "${APP_PARTS}")
# The parts the worker uses, before web/worker.js.
set(worker_parts output.js chart.js)
set(most_bytes 1000000)  # the folder stays under 1 MB

file(REMOVE_RECURSE ${PAGE})
file(MAKE_DIRECTORY ${PAGE})
foreach(f ${static})
  configure_file(${WEB}/${f} ${PAGE}/${f} COPYONLY)
endforeach()

function(join out)
  set(text "")
  foreach(part ${ARGN})
    file(READ ${WEB}/${part} part_text)
    string(APPEND text "// ---- ${part}\n${part_text}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

join(app ${app_parts})
file(WRITE ${PAGE}/app.js
  "// gagestack's page, its parts joined (web/pack.cmake).\n${app}")

file(READ ${ENGINE} engine)
join(glue ${worker_parts} worker.js)
file(WRITE ${PAGE}/engine.js
  "// gagestack's engine: the command's own code in WebAssembly, and the worker\n"
  "// that runs it.  Started by app.js as a worker from this function's source.\n"
  "function gagestackEngine() {\n${engine}\n${glue}}\n")

# A string as a JavaScript string literal.
function(js_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Each set's choice names it by its file and its first comment, which names
# its pieces, or else by the number of its block lines.  A sample
# certificate (NAME_CERT.csv) is named by the set NAME.DAT it is of.
file(GLOB sets RELATIVE ${INVENTORIES} ${INVENTORIES}/*.DAT ${INVENTORIES}/*_CERT.csv)
list(SORT sets)
set(entries "")
foreach(name ${sets})
  file(READ ${INVENTORIES}/${name} text)
  if(name MATCHES "^(.*)_CERT\\.csv$")
    set(of "${CMAKE_MATCH_1}.DAT")
    set(description "sample calibration certificate")
    if(EXISTS ${INVENTORIES}/${of})
      file(READ ${INVENTORIES}/${of} set_text)
      string(REGEX MATCH "^;[ \t]*([^\r\n]*)" first "${set_text}")
      string(REGEX REPLACE "\\.$" "" of_description "${CMAKE_MATCH_1}")
      set(description "${description}, ${of_description}")
    endif()
    js_string(file_js "${name}")
    js_string(title_js "${name}: ${description}")
    js_string(text_js "${text}")
    string(APPEND entries "  { file: ${file_js}, title: ${title_js}, text: ${text_js} },\n")
    continue()
  endif()
  string(REGEX MATCH "^;[ \t]*([^\r\n]*)" first "${text}")
  string(REGEX REPLACE "\\.$" "" description "${CMAKE_MATCH_1}")
  if(NOT description MATCHES "piece")
    string(FIND "${text}" "ENDOFDATA" end)
    string(SUBSTRING "${text}" 0 ${end} data)
    string(REGEX MATCHALL "(^|\n)[ \t]*[0-9.+]" lines "${data}")
    list(LENGTH lines count)
    set(description "${count} blocks")
  endif()
  js_string(file_js "${name}")
  js_string(title_js "${name}: ${description}")
  js_string(text_js "${text}")
  string(APPEND entries "  { file: ${file_js}, title: ${title_js}, text: ${text_js} },\n")
endforeach()
file(WRITE ${PAGE}/sets.js
  "// The inventories shipped with gagestack, the choices of \"Block set\".\n"
  "window.GAGESTACK_SETS = [\n${entries}];\n")

# The service worker keeps every file; its version changes with any of them.
set(files ${static} app.js engine.js sets.js)
set(all "")
set(listed "")
foreach(f ${files})
  file(SHA256 ${PAGE}/${f} hash)
  string(APPEND all "${f} ${hash}\n")
  string(APPEND listed "'${f}', ")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
string(REGEX REPLACE ", $" "" PAGE_FILES "${listed}")
configure_file(${WEB}/sw.js ${PAGE}/sw.js @ONLY)

set(bytes 0)
foreach(f ${files} sw.js)
  file(SIZE ${PAGE}/${f} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
if(bytes GREATER_EQUAL most_bytes)
  message(FATAL_ERROR "The page takes ${bytes} bytes: it must stay under ${most_bytes}")
endif()
message(STATUS "The page: ${bytes} bytes in ${PAGE}")
