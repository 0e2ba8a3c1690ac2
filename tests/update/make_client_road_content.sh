#!/bin/sh
# Makes the content the client road tests serve: contentpack over the sample content with two
# resource steps (a small one, then a large incompressible one that takes long enough to cut).
# make_client_road_content.sh OUT SOURCE_DIR SETTINGS BUNDLETOOL TABLEPACK
set -eu
out="$1"; src="$2"; settings="$3"; bundletool="$4"; tablepack="$5"
work="$out.work"
rm -rf "$out" "$work"
mkdir -p "$work/v1/lua/Logic" "$work/v2/lua/Logic"
cp -r "$src/content/sample" "$work/content"
printf 'Step = {version = 1}\n' > "$work/v1/lua/Logic/Step.lua"
/usr/bin/python3 -c "import random,sys; r=random.Random(7); sys.stdout.buffer.write(r.randbytes(3000000))" \
  > "$work/v2/lua/Logic/Big.lua"
/usr/bin/python3 "$src/tools/contentpack/contentpack.py" --config "$settings" --content "$work/content" \
  --out "$work/out" --bundletool "$bundletool" --tablepack "$tablepack" \
  --step "10140001=$work/v1" --step "10140002=$work/v2"
mv "$work/out" "$out"
rm -rf "$work"
