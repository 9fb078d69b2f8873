# cmake -DIMAGE=FILE -P check_image.cmake: a ROM image is exactly 8 KB, the
# size the loader reads; pasmo only warns when a fill runs backwards.
file(SIZE "${IMAGE}" size)
if(NOT size EQUAL 8192)
  file(REMOVE "${IMAGE}")
  message(FATAL_ERROR "${IMAGE} is ${size} bytes, not 8192")
endif()
