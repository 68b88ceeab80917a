// The player's render tables: the 35 callbacks in the player's own order.
// Every call the player makes goes through the live table; the working
// table holds the host's callbacks with defaults for the missing ones.
#ifndef IXA_RENDER_TABLE_H
#define IXA_RENDER_TABLE_H

#include "ixa-render.h"

typedef void (*ixa_render_flush_point_fn)(void);

typedef struct ixa_render_table {
  ixa_render_init_frame_fn init_frame;
  ixa_render_finish_frame_fn finish_frame;
  ixa_render_set_mask_fn set_mask;
  ixa_render_set_priority_fn set_priority;
  ixa_render_set_draw_rect_fn set_draw_rect;
  ixa_render_set_blend_func_fn set_blend_func;
  ixa_render_set_filter_fn set_filter;
  ixa_render_draw_shape_fn draw_shape;
  ixa_render_draw_primitive_fn draw_primitive;
  ixa_render_load_matrix_fn load_matrix;
  ixa_render_load_matrix_fn load_matrix44;
  ixa_render_load_matrix_fn load_projection_matrix44;
  ixa_render_get_screen_size_fn get_screen_size;
  ixa_render_get_near_far_fn get_near_far;
  ixa_render_get_bitmap_info_fn get_bitmap_info;
  ixa_render_get_shape_id_fn get_shape_id;
  ixa_render_get_shape_rect_fn get_shape_rect;
  ixa_render_check_in_shape_fn check_in_shape;
  ixa_render_sound_fn sound_call;
  ixa_render_sound_fn sound_stop;
  ixa_render_sound_stop_all_fn sound_stop_all;
  ixa_render_sound_level_fn sound_volume;
  ixa_render_sound_level_fn sound_pan;
  ixa_render_sound_fade_fn sound_fade;
  ixa_render_text_query_fn sound_check_calling;
  ixa_render_mouse_disp_fn mouse_disp;
  ixa_render_send_message_fn send_message;
  ixa_render_text_query_fn get_property;
  ixa_render_text_query_fn finish_property;
  ixa_render_get_ixa_source_fn get_ixa_source;
  ixa_render_text_query_fn get_font_id;
  ixa_render_get_font_info_fn get_font_info;
  ixa_render_get_font_code_info_fn get_font_code_info;
  ixa_render_call_function_fn call_function;
  ixa_render_flush_point_fn flush_point;
} ixa_render_table;

enum { IXA_RENDER_TABLE_ENTRIES = 35 };

// The table every call goes through.
extern ixa_render_table ixa_render_live;

// Defaults for every entry, then the host's callback of each non-null slot
// of `params` (null: defaults only). The flush point does nothing.
void ixa_render_params_fill_defaults(ixa_render_table *table, const ixa_render_params *params);

#endif
