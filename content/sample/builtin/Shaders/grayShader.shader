{"name": "Custom/grayShader",
 "properties": [{"name": "_MainTex", "type": "texture"},
                {"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}]}
