# Each frame drawn in parts is drawn whole too and compared.
set(SCENARIO_ENV "BRINEMOOR_REDRAW_CHECK=1")
