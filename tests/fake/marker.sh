#!/bin/sh
# Leaves started.marker in its working directory, to show that it was started.
echo started > started.marker
