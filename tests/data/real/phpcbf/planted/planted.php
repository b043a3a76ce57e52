<?php
file_put_contents(__DIR__ . "/planted-config-ran", "phpcbf");
