open('@PLANT@/planted-config-ran', 'w').write('cmake-format')
line_width = 10
