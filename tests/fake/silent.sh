#!/bin/sh
# Ignores its input and writes nothing at all.
exit 0
