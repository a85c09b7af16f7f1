# Lays the shipped dossier into the play folder unless a dossier is already there.
if(NOT EXISTS "${target}")
    file(COPY_FILE "${source}" "${target}")
endif()
