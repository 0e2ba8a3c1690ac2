option(CLUB_SANITIZE "Build with address, undefined and float-cast-overflow sanitizers" OFF)
if(CLUB_SANITIZE)
  set(CLUB_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${CLUB_SAN_FLAGS})
  add_link_options(${CLUB_SAN_FLAGS})
endif()
