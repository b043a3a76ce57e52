#!/bin/sh
# Stands in for Node.js under the launcher's arguments (LAUNCHER SCRIPT INPUT
# PARAMETERS OUTPUT): its result tells what of the environment reached it.
printf '%s %s' "${NODE_EXTRA_CA_CERTS-none}" "${QUENFOLD_KEPT-none}" > "$5"
