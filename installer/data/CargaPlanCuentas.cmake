# The chart of accounts (data/PlanCuentas0951.txt) compiled into the installer as one text
# constant, so that the program carries its data and needs no file beside it at run time.
# Editing the data file makes the next build regenerate the source.
set(_qz_plan_datos "${CMAKE_CURRENT_LIST_DIR}/PlanCuentas0951.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_qz_plan_datos}")
file(READ "${_qz_plan_datos}" QZ_PLAN_CUENTAS_TEXTO)
configure_file("${CMAKE_CURRENT_LIST_DIR}/CargaPlanCuentasTexto.cpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/CargaPlanCuentasTexto.cpp" @ONLY)
target_sources(installer PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/CargaPlanCuentasTexto.cpp")
