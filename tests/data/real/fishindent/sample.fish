# Greets each user and counts the ones without a home
function greet --description 'Say hello'
for name in $argv
if test -d /home/$name
echo "Hello, $name"
else if test "$name" = root
    echo "Hello, admin"
else
set -l missing (math $missing + 1); echo "No home for $name"
end
end
end

switch (uname)
case Linux
      greet alice bob
case '*'
echo unknown system
end
begin; set -x LANG C; ls | sort; end
