# Copies SRC to DST unless DST exists: the installation settings next to the program keep what
# the installation wrote into them (e.g. the costing password hashes).
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
