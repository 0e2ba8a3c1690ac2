{
  "name": "Custom/UI/UIColorLerp",
  "renderQueue": 3000,
  "properties": [
    {"name": "_MainTex", "type": "texture"},
    {"name": "_Color", "type": "color", "default": [1, 1, 1, 1]},
    {"name": "_Lerp", "type": "float", "default": 1}
  ]
}
